import { Spinner } from '../common/Spinner';

/** What the window shows while a stored sign-in is being tested. */
export function StartSpinner() {
  return (
    <div class="auth-wrap">
      <Spinner large label="加载中" />
    </div>
  );
}
