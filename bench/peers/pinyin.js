// The peer of namePinyin: readings of the names given one a line, timed inside the process
// (loading excluded); prints names a second.
const { pinyin } = require('pinyin-pro');
const names = require('fs').readFileSync(0, 'utf8').split('\n').filter(Boolean);
let sink = 0;
for (let i = 0; i < 2000; ++i) sink += pinyin(names[i % names.length], { surname: 'head' }).length; // warm-up
const start = process.hrtime.bigint();
for (const name of names) sink += pinyin(name, { surname: 'head' }).length;
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(JSON.stringify({ names: names.length, seconds, namesPerSecond: names.length / seconds, sink }));
