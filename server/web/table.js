// The day's table: /day/YYYY-MM-DD, or today by the server's date at /.
"use strict";

function cell(row, text, className) {
  const td = document.createElement("td");
  td.textContent = text;  // names are text, never markup
  if (className) td.className = className;
  row.appendChild(td);
  return td;
}

function longDate(iso) {
  const [y, m, d] = iso.split("-").map(Number);
  const date = new Date(Date.UTC(y, m - 1, d));
  return date.toLocaleDateString(undefined, {
    weekday: "long", year: "numeric", month: "long", day: "numeric", timeZone: "UTC"
  });
}

function show(table, url) {
  document.getElementById("date").textContent = longDate(table.date);
  document.title = "Shield & Hook: " + table.date;
  const previous = document.getElementById("previous");
  const next = document.getElementById("next");
  previous.href = "/day/" + table.previous;
  next.href = "/day/" + table.next;
  // The days after the server's today have no table yet.
  if (table.next > table.today) next.setAttribute("aria-disabled", "true");
  const rows = document.getElementById("rows");
  if (table.page === 1) rows.textContent = "";
  for (const s of table.scores) {
    const row = document.createElement("tr");
    if (s.result === 2) row.className = "win";
    cell(row, s.rank + ".", "rank");
    cell(row, s.name || "\u2014", "name");
    cell(row, String(s.depth), "num");
    cell(row, String(s.chain), "num");
    cell(row, s.result === 2 ? "won" : s.deathtype, "death");
    const mark = cell(row, "", "mark");
    if (s.verified && s.run !== null) {
      const link = document.createElement("a");
      link.href = "/run/" + s.run;
      link.textContent = "\u2713 watch";
      link.className = "verified";
      mark.appendChild(link);
    } else {
      // Runs proven wrong stay listed here, marked; the game's own table leaves them out.
      mark.textContent = s.state === "suspect" ? "suspect" : s.state === "pending" ? "checking" : "\u2013";
      mark.classList.add(s.state === "suspect" ? "suspect" : "unverified");
    }
    rows.appendChild(row);
  }
  const status = document.getElementById("status");
  const empty = table.total === 0;
  document.getElementById("table").hidden = empty;
  status.textContent = empty ? "Nobody has played this day yet." : "";
  status.hidden = !empty;
  // A busy day comes a hundred rows at a time.
  let more = document.getElementById("more");
  if (table.page < table.pages) {
    if (!more) {
      more = document.createElement("button");
      more.id = "more";
      document.getElementById("table").after(more);
    }
    more.textContent = "Show the next " + Math.min(100, table.total - 100 * table.page) + " of " +
        table.total;
    more.onclick = () => fetchPage(url, table.page + 1);
  } else if (more) {
    more.remove();
  }
}

async function fetchPage(url, page) {
  const answer = await fetch(url + "?page=" + page);
  if (!answer.ok) throw new Error(await answer.text());
  show(await answer.json(), url);
}

async function load() {
  const match = location.pathname.match(/^\/day\/(\d{4}-\d{1,2}-\d{1,2})$/);
  const url = "/api/day" + (match ? "/" + match[1] : "");
  try {
    await fetchPage(url, 1);
  } catch (e) {
    document.getElementById("status").textContent = "The table could not be loaded.";
  }
}

load();
