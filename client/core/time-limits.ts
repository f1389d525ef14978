// How long the club server may keep the member waiting, and the timer that enforces it.

/**
 * How long the server may keep the member waiting: for the answer to begin (connection and first
 * byte), and between two pieces of an answer's body. An upload whose progress is not watched gets
 * the answer limit plus time to send its form at a slow line's pace. Tests shorten them.
 */
export const timeLimits = {
  answerMs: 20_000,
  idleMs: 20_000,
  uploadBytesPerSecond: 32 * 1024,
};

/** Aborts the exchange when it shows no progress within the time given; progress restarts it. */
export class Watchdog {
  readonly controller = new AbortController();
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(ms: number) {
    this.restart(ms);
  }

  restart(ms: number): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.controller.abort(), ms);
  }

  stop(): void {
    clearTimeout(this.timer);
  }
}
