// The one table of `make bench`: a row per measure with gearloom's median, a peer's median and
// their ratio, and the goal: a largest ratio ("≤ 3×") or a largest figure ("≤ 32 MiB").
const COLUMNS = ['measure', 'gearloom', 'peer', 'ratio', 'goal', 'met'];

const number = (value) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(1));

function cells(row) {
  const ratio = row.theirs ? row.own / row.theirs : undefined;
  let goal = '';
  let met = '';
  if (row.ratioGoal !== undefined && ratio !== undefined) {
    goal = `≤ ${row.ratioGoal}×`;
    met = ratio <= row.ratioGoal ? 'yes' : 'NO';
  } else if (row.limit !== undefined) {
    goal = `≤ ${row.limit} ${row.unit}`;
    met = row.own <= row.limit ? 'yes' : 'NO';
  }
  return [
    `${row.measure} (${row.unit})`,
    number(row.own),
    row.theirs === undefined ? '' : `${row.peer} ${number(row.theirs)}`,
    ratio === undefined ? '' : ratio.toFixed(2),
    goal,
    met,
  ];
}

export function printTable(rows, { rounds, transferRounds }) {
  const lines = rows.map(cells);
  const widths = COLUMNS.map((title, i) =>
    Math.max(title.length, ...lines.map((l) => l[i].length)),
  );
  const format = (line) =>
    line
      .map((cell, i) => cell.padEnd(widths[i]))
      .join('  ')
      .trimEnd();
  console.log(
    `make bench: medians of ${rounds} rounds; transfers of ${transferRounds} (300 MB: one)`,
  );
  console.log(format(COLUMNS));
  console.log(format(widths.map((width) => '-'.repeat(width))));
  for (const line of lines) console.log(format(line));
}
