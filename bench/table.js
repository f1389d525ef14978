// The one table of `make bench`: a row per measure, gearloom's median against a peer's, the ratio
// and the goal the ratio must stay under.
const COLUMNS = ['measure', 'gearloom', 'peer', 'ratio', 'goal', 'met'];

const number = (value) => (value >= 100 ? value.toFixed(0) : value.toFixed(1));

export function printTable(rows, { rounds }) {
  const lines = rows.map((row) => {
    const ratio = row.theirs ? row.own / row.theirs : undefined;
    const goal = row.goal === undefined ? '' : `≤ ${row.goal}×`;
    const met =
      row.goal === undefined || ratio === undefined ? '' : ratio <= row.goal ? 'yes' : 'NO';
    return [
      `${row.measure} (${row.unit})`,
      number(row.own),
      row.theirs === undefined ? '' : `${row.peer} ${number(row.theirs)}`,
      ratio === undefined ? '' : ratio.toFixed(2),
      goal,
      met,
    ];
  });
  const widths = COLUMNS.map((title, i) =>
    Math.max(title.length, ...lines.map((line) => line[i].length)),
  );
  const format = (cells) =>
    cells
      .map((cell, i) => cell.padEnd(widths[i]))
      .join('  ')
      .trimEnd();
  console.log(`make bench: medians of ${rounds} rounds`);
  console.log(format(COLUMNS));
  console.log(format(widths.map((width) => '-'.repeat(width))));
  for (const line of lines) console.log(format(line));
}
