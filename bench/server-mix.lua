-- wrk script for shieldhook-server, as players load it: of every 100 requests, 10 uploads from
-- fresh ids, 88 reads of today's table as the game asks for it (top=51&user=ID), one whole-day
-- read and one /api/day page.
-- Arguments after "--": the ids file (first line "POOL ENTRIES", then POOL upload ids and
-- ENTRIES ids of players on the day), the date "Y-M-D", this wrk's share of the pool (0-based)
-- and the number of shares.
local pool, entries = 0, 0
local ids = {}
local date, y, m, d
local counter = 0
local uploads = 0
local threads = {}
local share, shares = 0, 1

function setup(thread)
  thread:set("tid", #threads)
  table.insert(threads, thread)
end

function init(args)
  local first = true
  for line in io.lines(args[1]) do
    if first then
      pool, entries = line:match("(%d+) (%d+)")
      pool, entries = tonumber(pool), tonumber(entries)
      first = false
    else
      ids[#ids + 1] = line
    end
  end
  date = args[2]
  y, m, d = date:match("(%d+)-(%d+)-(%d+)")
  share, shares = tonumber(args[3]), tonumber(args[4])
  math.randomseed(os.time() + tid * 7919)
end

local function table_path()
  return "/Daily/displayDailyScores.php?year=" .. y .. "&month=" .. m .. "&day=" .. d
end

function request()
  counter = counter + 1
  local slot = counter % 100
  if slot < 10 then
    -- Each thread of each wrk takes its own stride of the pool: every upload is a new player.
    local index = (uploads * 4 + tid) * shares + share + 1
    uploads = uploads + 1
    local id = ids[((index - 1) % pool) + 1]
    local chain = math.random(0, 40)
    local depth = math.random(1, 10)
    local result = math.random(1, 2)
    local body = string.format(
      "userID=%s&result=%d&depth=%d&score=%d&combinedScore=%d%d%03d&deathtype=melee&date=%s&username=Bench%d",
      id, result, depth, chain, result, depth, chain, date, index)
    return wrk.format("POST", "/Daily/uploadDailyScore.php?",
      { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
  elseif slot == 10 then
    return wrk.format("GET", table_path())
  elseif slot == 11 then
    local pages = math.max(1, math.ceil(entries / 100))
    return wrk.format("GET", "/api/day?page=" .. math.random(pages))
  end
  local player = ids[pool + math.random(math.max(1, entries))]
  return wrk.format("GET", table_path() .. "&top=51&user=" .. player)
end

function done(summary, latency, requests)
  io.write(string.format("requests/s: %.0f\n", summary.requests / (summary.duration / 1e6)))
  io.write(string.format("p50: %.2f ms  p99: %.2f ms\n", latency:percentile(50) / 1000,
    latency:percentile(99) / 1000))
  io.write(string.format("errors: connect %d, read %d, write %d, status %d, timeout %d\n",
    summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.status,
    summary.errors.timeout))
end
