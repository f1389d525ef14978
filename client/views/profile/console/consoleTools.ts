import type { PageActions } from '../../common/pageActions';

/** What every tab of the console acts with. */
export interface ConsoleTools extends PageActions {
  /** Loads the current tab (and log page) again. */
  reload: () => Promise<void>;
}
