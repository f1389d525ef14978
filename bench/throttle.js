// A link of a set speed between the bench's clients and its club-server double: a TCP relay on its
// own port that passes each direction's bytes no faster than the rate, shared by every connection
// (one link, like a member's line). It slows only what is pointed at it, so nothing else on the
// machine feels it, and the app and curl reach the double through the same relay in turns.
import net from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

// Up to this much of the past may be made up for: a timer fires a little late, and without this
// every late start would be lost for good, so a sender of many small writes would see a slower link.
const BURST_MS = 10;

// One direction of the link: each chunk takes its turn on the wire after the ones before it.
function direction() {
  let free = 0;
  return {
    bytesPerSecond: Infinity,
    delayFor(bytes) {
      if (this.bytesPerSecond === Infinity) return 0;
      const now = performance.now();
      free = Math.max(free, now - BURST_MS);
      const start = free;
      free += (bytes * 1000) / this.bytesPerSecond;
      return start - now;
    },
  };
}

function relay(from, to, link) {
  let queue = Promise.resolve();
  from.on('data', (chunk) => {
    from.pause();
    queue = queue.then(async () => {
      const wait = link.delayFor(chunk.length);
      if (wait > 0) await sleep(wait);
      if (to.destroyed) return;
      if (to.write(chunk)) from.resume();
      else to.once('drain', () => from.resume());
    });
  });
  from.on('end', () => queue.then(() => to.end()));
}

// `url` is the double's; the answer's `url` is the relay's, `setMbits(n)` sets the speed (Infinity
// for no limit, the start).
export async function startThrottle(url) {
  const target = new URL(url);
  const up = direction();
  const down = direction();
  const sockets = new Set();
  const server = net.createServer({ allowHalfOpen: true }, (client) => {
    const upstream = net.connect({
      port: Number(target.port),
      host: target.hostname,
      allowHalfOpen: true,
    });
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.setNoDelay(true);
      socket.on('close', () => sockets.delete(socket));
      socket.on('error', () => {
        client.destroy();
        upstream.destroy();
      });
    }
    client.on('close', () => upstream.destroy());
    upstream.on('close', () => client.destroy());
    relay(client, upstream, up);
    relay(upstream, client, down);
  });
  await new Promise((resolve) => server.listen(0, target.hostname, resolve));
  return {
    url: `${target.protocol}//${target.hostname}:${server.address().port}`,
    setMbits(mbits) {
      up.bytesPerSecond = down.bytesPerSecond = (mbits * 1e6) / 8;
    },
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
