// The executable's processes as this benchmark started them (never another run's), and their
// memory from /proc.
import { readdir, readFile, writeFile } from 'node:fs/promises';

async function statusOf(pid) {
  try {
    const text = await readFile(`/proc/${pid}/status`, 'utf8');
    const field = (key) => text.match(new RegExp(`^${key}:\\s*(.*)$`, 'm'))?.[1];
    return {
      pid,
      name: field('Name'),
      parent: Number(field('PPid')),
      rssKib: parseInt(field('VmRSS') ?? '0', 10),
      peakKib: parseInt(field('VmHWM') ?? '0', 10),
    };
  } catch {
    return null;
  }
}

async function allProcesses() {
  const pids = (await readdir('/proc')).filter((entry) => /^\d+$/.test(entry)).map(Number);
  return (await Promise.all(pids.map(statusOf))).filter(Boolean);
}

const ROLES = { gearloom: 'UI', WebKitWebProces: 'web', WebKitNetworkPr: 'network' };

// The UI, web and network processes of the one gearloom below this Node process.
export async function appProcesses() {
  const all = await allProcesses();
  const byPid = new Map(all.map((p) => [p.pid, p]));
  const descends = (p, root) => {
    for (let at = p; at && at.pid > 1; at = byPid.get(at.parent)) if (at.pid === root) return true;
    return false;
  };
  const ui = all.find((p) => p.name === 'gearloom' && descends(p, process.pid));
  if (!ui) throw new Error('no gearloom process below this benchmark');
  return all
    .filter((p) => ROLES[p.name] && descends(p, ui.pid))
    .map((p) => ({ pid: p.pid, role: ROLES[p.name] }));
}

// Resets each process's peak to its current size ("5" to clear_refs) and keeps that size.
export async function startPeakWatch(processes) {
  const before = new Map();
  for (const { pid } of processes) {
    await writeFile(`/proc/${pid}/clear_refs`, '5');
    before.set(pid, (await statusOf(pid)).rssKib);
  }
  // Growth of each process's peak over its size when the watch started, in MiB.
  return async () =>
    Promise.all(
      processes.map(async ({ pid, role }) => ({
        role,
        growthMib: ((await statusOf(pid)).peakKib - before.get(pid)) / 1024,
      })),
    );
}

// Proportional and unique set sizes (shared pages split among their users, and pages of this
// process alone) from smaps_rollup, in KiB; and the pages this process wrote itself, in memory or
// swapped out. The first two move when other programs map or drop the same libraries; the last
// grows only with what the process keeps.
async function setSizesOf(pid) {
  const text = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (key) =>
    parseInt(text.match(new RegExp(`^${key}:\\s*(\\d+)`, 'm'))?.[1] ?? '0', 10);
  return {
    pssKib: field('Pss'),
    ussKib: field('Private_Clean') + field('Private_Dirty'),
    dirtyKib: field('Private_Dirty') + field('Swap'),
  };
}

// CPU time used so far (user + system), in clock ticks of 1/100 s; fields 14 and 15 of stat,
// counted after the command name, which may hold spaces.
async function cpuTicksOf(pid) {
  const text = await readFile(`/proc/${pid}/stat`, 'utf8');
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

const TICKS_PER_SECOND = 100;

// Summed PSS, USS and written pages of the processes in MiB, and their summed CPU time in seconds.
export async function sampleProcesses(processes) {
  let pssKib = 0;
  let ussKib = 0;
  let dirtyKib = 0;
  let ticks = 0;
  for (const { pid } of processes) {
    const sizes = await setSizesOf(pid);
    pssKib += sizes.pssKib;
    ussKib += sizes.ussKib;
    dirtyKib += sizes.dirtyKib;
    ticks += await cpuTicksOf(pid);
  }
  return {
    pssMib: pssKib / 1024,
    ussMib: ussKib / 1024,
    dirtyMib: dirtyKib / 1024,
    cpuSeconds: ticks / TICKS_PER_SECOND,
  };
}
