// The peer of the exact-cover benchmark: the npm package dancing-links on the same problem that
// `filetools combine` makes of a word list. Columns: the distinct bytes above 32 of the file, in
// byte order; rows: the lines in which no such byte occurs twice. Prints every combination as
// the candidates joined by single blanks, then "Klaar, N regels".
//   node bench/cover_peer.mjs WORDLIST
import fs from 'fs';
import { DancingLinks } from 'dancing-links';

const bytes = fs.readFileSync(process.argv[2]);
const lines = [];
let start = 0;
for (let i = 0; i <= bytes.length; i++) {
  if (i === bytes.length || bytes[i] === 10) {
    let end = i;
    if (end > start && bytes[end - 1] === 13) end--;
    if (i < bytes.length || end > start) lines.push(bytes.subarray(start, end));
    start = i + 1;
  }
}

const column = new Int32Array(256).fill(-1);
let columns = 0;
const seen = new Uint8Array(256);
for (const b of bytes) seen[b] = 1;
for (let b = 33; b < 256; b++) if (seen[b]) column[b] = columns++;

const solver = new DancingLinks().createSolver({ columns });
const texts = [];
for (const line of lines) {
  const used = new Set();
  let repeated = false;
  for (const b of line) {
    if (b <= 32) continue;
    if (used.has(column[b])) { repeated = true; break; }
    used.add(column[b]);
  }
  if (repeated || used.size === 0) continue;
  let end = line.length;
  while (end > 0 && (line[end - 1] === 32 || (line[end - 1] >= 9 && line[end - 1] <= 13))) end--;
  texts.push(line.subarray(0, end).toString('latin1'));
  solver.addSparseConstraint(texts.length - 1, [...used].sort((a, b) => a - b));
}

const out = [];
const solutions = solver.findAll();
for (const solution of solutions) {
  out.push(solution.map((row) => row.index).sort((a, b) => a - b).map((i) => texts[i]).join(' '));
}
out.push(`Klaar, ${solutions.length} regels`);
process.stdout.write(out.join('\n') + '\n', 'latin1');
