/** What every tab of the console acts with. */
export interface ConsoleTools {
  /** An action of the page is running; the tabs' buttons are disabled. */
  busy: boolean;
  /** Runs one action of the page, unless one is already running. */
  run: (job: () => Promise<void>) => Promise<void>;
  toast: (text: string) => void;
  /** Loads the current tab (and log page) again. */
  reload: () => Promise<void>;
}
