import { render } from 'preact';
import { initSessionStore } from './core/session';
import { AppRoot } from './views/app/AppRoot';
import { ErrorBoundary } from './views/common/ErrorBoundary';
import { guardFileDrops } from './views/common/fileDropGuard';
import { keepEntryCardInput } from './views/login/entryCard';
import './style/index.css';

guardFileDrops(document);

// The remembered token comes from the shell's vault; the store must hold it before any view asks.
initSessionStore().then(() => {
  const root = document.getElementById('root')!;
  // The views draw over what the entry document painted, reusing its elements; what the member
  // typed on its login card goes on in theirs.
  keepEntryCardInput(root);
  render(
    <ErrorBoundary>
      <AppRoot />
    </ErrorBoundary>,
    root,
  );
});
