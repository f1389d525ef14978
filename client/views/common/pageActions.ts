/** What a page's parts act with: one busy flag for every action of the page, and its toast. */
export interface PageActions {
  /** An action of the page is running; its buttons are disabled. */
  busy: boolean;
  /**
   * Runs one action of the page, unless one is already running. The action ends, and the flag
   * clears, only after the reloads that show its result.
   */
  run: (job: () => Promise<void>) => Promise<void>;
  toast: (text: string) => void;
}
