// How long the club server may keep the member waiting, how much it may send, and the timers that
// enforce it.

/**
 * How long the server may keep the member waiting: for the answer to begin (connection and first
 * byte), and between two pieces of an answer's body. An upload whose progress is not watched gets
 * the answer limit plus time to send its form at a slow line's pace. A JSON exchange also ends at
 * `requestMs` whatever arrives, and once its first bytes are in, its answer must keep coming at
 * `minAnswerBytesPerSecond` on average (after `rateGraceMs`), so that a byte now and then cannot
 * keep it open. Tests shorten them.
 */
export const timeLimits = {
  answerMs: 20_000,
  idleMs: 20_000,
  uploadBytesPerSecond: 32 * 1024,
  requestMs: 60_000,
  minAnswerBytesPerSecond: 1024,
  rateGraceMs: 10_000,
};

/**
 * The most of an answer's body the client reads, counted after decoding: far beyond any record of
 * the club server, far below what would exhaust the interface's memory.
 */
export const answerLimits = { maxBytes: 4 * 1024 * 1024 };

/**
 * Aborts the exchange when it shows no progress within the time given; progress restarts it.
 * A restart only moves the due time: an upload restarts it for every few kilobytes that go out, and
 * rearming a timer each time would cost more than sending them.
 */
export class Watchdog {
  readonly controller = new AbortController();
  private due = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private timerAt = Infinity;
  private deadline: ReturnType<typeof setTimeout> | undefined;

  constructor(ms: number) {
    this.restart(ms);
  }

  restart(ms: number): void {
    this.due = Date.now() + ms;
    if (this.due < this.timerAt) this.arm(ms);
  }

  private arm(ms: number): void {
    clearTimeout(this.timer);
    this.timerAt = Date.now() + ms;
    this.timer = setTimeout(() => {
      this.timerAt = Infinity;
      const left = this.due - Date.now();
      if (left > 0) this.arm(left);
      else this.controller.abort();
    }, ms);
  }

  /** Ends the exchange after `ms` whatever progress it makes. */
  endAfter(ms: number): void {
    clearTimeout(this.deadline);
    this.deadline = setTimeout(() => this.controller.abort(), ms);
  }

  stop(): void {
    clearTimeout(this.timer);
    this.timerAt = Infinity;
    clearTimeout(this.deadline);
  }
}

/**
 * Whether an answer that began `elapsedMs` ago and has delivered `received` bytes is still coming
 * at the lowest acceptable pace.
 */
export function keepsPace(received: number, elapsedMs: number): boolean {
  const { minAnswerBytesPerSecond, rateGraceMs } = timeLimits;
  return received >= ((elapsedMs - rateGraceMs) / 1000) * minAnswerBytesPerSecond;
}
