// The peer of `divuza-cli ziwei -`: one "YYYY-MM-DD hour" a line in, one chart each (iztro).
const { astro } = require('iztro');
const lines = require('fs').readFileSync(0, 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (!line) continue;
  const [date, hour] = line.split(' ');
  const [y, m, d] = date.split('-').map(Number);
  const h = Number(hour);
  const timeIndex = h === 23 ? 12 : Math.floor((h + 1) / 2); // 0 early 子 ... 12 late 子
  const chart = astro.bySolar(`${y}-${m}-${d}`, timeIndex, '男', true, 'zh-CN');
  out.push(`${line}\t${chart.fiveElementsClass}\t${chart.palaces.map((p) => p.majorStars.map((s) => s.name).join('')).join(' ')}`);
}
process.stdout.write(out.join('\n') + '\n');
