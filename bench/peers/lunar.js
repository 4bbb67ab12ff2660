// The peer of `divuza-cli lunar -`: one Gregorian date a line in, "date year month day leap" out.
const { Solar } = require('lunar-javascript');
const lines = require('fs').readFileSync(0, 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (!line) continue;
  const [y, m, d] = line.split('-').map(Number);
  const l = Solar.fromYmd(y, m, d).getLunar();
  const month = l.getMonth();
  out.push(`${line}\t${l.getYear()}\t${Math.abs(month)}\t${l.getDay()}\t${month < 0 ? 1 : 0}`);
}
process.stdout.write(out.join('\n') + '\n');
