-- wrk script for shieldhook-server: 90% day-table reads, 10% daily uploads.
-- Arguments after "--": the file of user ids (one a line) and the three dates "Y-M-D".
local ids = {}
local dates = {}
local counter = 0

function init(args)
  for line in io.lines(args[1]) do
    ids[#ids + 1] = line
  end
  for i = 2, 4 do
    dates[#dates + 1] = args[i]
  end
  math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16))
end

local function table_path(date)
  local y, m, d = date:match("(%d+)-(%d+)-(%d+)")
  return "/Daily/displayDailyScores.php?year=" .. y .. "&month=" .. m .. "&day=" .. d
end

function request()
  counter = counter + 1
  local date = dates[math.random(#dates)]
  if counter % 10 ~= 0 then
    return wrk.format("GET", table_path(date))
  end
  local chain = math.random(0, 40)
  local depth = math.random(1, 10)
  local result = math.random(1, 2)
  local body = string.format(
    "userID=%s&result=%d&depth=%d&score=%d&combinedScore=%d%d%03d&deathtype=melee&date=%s&username=Bench%d",
    ids[math.random(#ids)], result, depth, chain, result, depth, chain, date, counter)
  return wrk.format("POST", "/Daily/uploadDailyScore.php?",
    { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function done(summary, latency, requests)
  io.write(string.format("requests/s: %.0f\n", summary.requests / (summary.duration / 1e6)))
  io.write(string.format("p50: %.2f ms  p99: %.2f ms\n", latency:percentile(50) / 1000,
    latency:percentile(99) / 1000))
  io.write(string.format("errors: connect %d, read %d, write %d, status %d, timeout %d\n",
    summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.status,
    summary.errors.timeout))
end
