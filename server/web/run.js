// The run viewer: /run/ID plays a verified daily run step by step; #N in the address is the step.
"use strict";

const CELL = 128;
const SVG_NS = "http://www.w3.org/2000/svg";
const boxes = new Map();  // sprite name -> its viewBox, whose origin is the sprite's pivot
let run = null;
let step = 0;
let timer = null;

async function spriteBox(name) {
  if (!boxes.has(name)) {
    const text = await (await fetch("/sprites/" + name + ".svg")).text();
    const m = text.match(/viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"/);
    boxes.set(name, m ? m.slice(1).map(Number) : [-64, -64, 128, 128]);
  }
  return boxes.get(name);
}

function tileSprite(cell, enemiesLeft) {
  if (cell.type === "wall") return "tileWall";
  if (cell.type === "lava") return "tileLava";
  if (cell.type === "exit") return enemiesLeft ? "tileExit" : "tileExitOpen";
  if (cell.cracked) return "tileFloorCrack";
  return "tileFloor" + ((cell.x * 7 + cell.y * 3) % 5);
}

function unitSprite(unit) {
  if (unit.kind === "player") return "player";
  if (unit.kind === "bomb") return "bomb0";
  return unit.kind;  // the enemies, the shield and the barrel are drawn by their kind's name
}

const RUNE_TURN = { up: 0, right: 90, down: 180, left: 270 };
const SPIKE_SPRITE = { top: "spikeTop", bottom: "spikeBottom", left: "spikeLeft", right: "spikeRight" };

// Everything to draw of one state, in draw order: row by row, the tiles before the units.
function pieces(state) {
  const enemiesLeft = state.units.some((u) => u.flags.isEnemy);
  const list = [];
  for (const c of state.cells) {
    const base = { x: c.x, y: c.y, lift: 44, order: c.y * 10 };
    list.push({ ...base, sprite: tileSprite(c, enemiesLeft), role: "tile", kind: c.type });
    if (c.rune) list.push({ ...base, sprite: "rune", role: "rune", kind: c.rune, turn: RUNE_TURN[c.rune] });
    for (const side of c.spikes) list.push({ ...base, sprite: SPIKE_SPRITE[side], role: "spike", kind: side });
  }
  for (const u of state.units) {
    const base = { x: u.x, y: u.y, lift: 70, order: u.y * 10 + 5 };
    list.push({ ...base, sprite: unitSprite(u), role: "unit", kind: u.kind, id: u.id });
    if (u.flags.isStunned) list.push({ ...base, sprite: "particleStun", role: "stun", kind: u.kind, order: base.order + 1 });
  }
  list.sort((a, b) => a.order - b.order);
  return list;
}

async function draw(state) {
  const board = document.getElementById("board");
  const items = pieces(state);
  await Promise.all(items.map((p) => spriteBox(p.sprite)));
  const images = [];
  for (const p of items) {
    const [bx, by, bw, bh] = boxes.get(p.sprite);
    const cx = 64 + CELL * p.x;
    const cy = 64 + CELL * p.y + (p.role === "tile" || p.role === "spike" || p.role === "rune" ? 0 : 44 - p.lift);
    const image = document.createElementNS(SVG_NS, "image");
    image.setAttribute("href", "/sprites/" + p.sprite + ".svg");
    image.setAttribute("x", cx + bx);
    image.setAttribute("y", cy + by);
    image.setAttribute("width", bw);
    image.setAttribute("height", bh);
    if (p.turn) image.setAttribute("transform", `rotate(${p.turn} ${cx} ${cy})`);
    image.dataset.role = p.role;
    image.dataset.kind = p.kind;
    image.dataset.x = p.x;
    image.dataset.y = p.y;
    images.push(image);
  }
  board.replaceChildren(...images);
}

function describe(s, index) {
  if (s.phase === "start") return "The first board. The hero waits for the first move.";
  if (s.phase === "retry") return "The retry offer is taken.";
  if (s.phase === "hero") return `The hero: ${s.action} on (${s.x}, ${s.y}).`;
  const deaths = s.state.events.filter((e) => e.kind === "death").length;
  const hits = s.state.events.filter((e) => e.kind === "damage").length;
  const parts = ["The enemies' turn"];
  if (hits) parts.push(`the hero is hit ${hits === 1 ? "once" : hits + " times"}`);
  if (deaths) parts.push(`${deaths} fell`);
  return parts.join(": ") + (index === run.steps.length - 1 && s.state.run.over ? ". The run is over." : ".");
}

function hearts(health) {
  const holder = document.getElementById("hearts");
  const shown = [];
  for (let i = 0; i < Math.max(3, health); ++i) {
    const img = document.createElement("img");
    img.src = "/sprites/" + (i < health ? "heartFull" : "heartEmpty") + ".svg";
    img.alt = i < health ? "heart" : "lost heart";
    shown.push(img);
  }
  holder.replaceChildren(...shown);
}

async function show(index) {
  step = Math.max(0, Math.min(run.steps.length - 1, index));
  const s = run.steps[step];
  document.body.dataset.ready = "";
  await draw(s.state);
  document.getElementById("stepText").textContent = `Step ${step} of ${run.steps.length - 1}`;
  document.getElementById("what").textContent = describe(s, step);
  document.getElementById("depth").textContent = s.state.run.depth;
  document.getElementById("chain").textContent = s.state.run.killChain;
  document.getElementById("best").textContent = s.state.run.maxChainedKill;
  hearts(s.state.run.health);
  document.getElementById("slider").value = step;
  history.replaceState(null, "", "#" + step);
  document.body.dataset.step = step;
  document.body.dataset.ready = "1";
}

function togglePlay() {
  const button = document.getElementById("play");
  if (timer) {
    clearInterval(timer);
    timer = null;
    button.textContent = "Play";
    return;
  }
  if (step >= run.steps.length - 1) show(0);
  button.textContent = "Pause";
  timer = setInterval(() => {
    if (step >= run.steps.length - 1) return togglePlay();
    show(step + 1);
  }, 700);
}

function stepFromHash() {
  const n = parseInt(location.hash.slice(1), 10);
  return Number.isFinite(n) ? n : 0;
}

async function load() {
  const status = document.getElementById("status");
  const id = location.pathname.match(/^\/run\/(\d+)$/);
  try {
    const answer = await fetch("/api/run/" + (id ? id[1] : "0"));
    if (!answer.ok) throw new Error(await answer.text());
    run = await answer.json();
  } catch (e) {
    status.textContent = "This run cannot be shown: only verified daily runs can be watched.";
    return;
  }
  const r = run.run;
  document.getElementById("about").textContent =
    `${r.name || "A player"} on ${r.date}: ${r.result === 2 ? "won" : "fell to " + r.deathtype} at depth ${r.depth}, chain ${r.chain}`;
  document.getElementById("dayLink").href = "/day/" + r.date;
  document.getElementById("slider").max = run.steps.length - 1;
  status.hidden = true;
  document.getElementById("stage").hidden = false;
  document.getElementById("first").addEventListener("click", () => show(0));
  document.getElementById("prev").addEventListener("click", () => show(step - 1));
  document.getElementById("next").addEventListener("click", () => show(step + 1));
  document.getElementById("last").addEventListener("click", () => show(run.steps.length - 1));
  document.getElementById("play").addEventListener("click", togglePlay);
  document.getElementById("slider").addEventListener("input", (e) => show(Number(e.target.value)));
  window.addEventListener("hashchange", () => { if (stepFromHash() !== step) show(stepFromHash()); });
  document.addEventListener("keydown", (e) => {
    if (e.key === "ArrowRight") show(step + 1);
    if (e.key === "ArrowLeft") show(step - 1);
  });
  await show(stepFromHash());
}

load();
