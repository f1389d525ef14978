import { render } from 'preact';
import { initSessionStore } from './core/session';
import { AppRoot } from './views/app/AppRoot';
import { ErrorBoundary } from './views/common/ErrorBoundary';
import { guardFileDrops } from './views/common/fileDropGuard';
import './style/index.css';

guardFileDrops(document);

// The remembered token comes from the shell's vault; the store must hold it before any view asks.
initSessionStore().then(() =>
  render(
    <ErrorBoundary>
      <AppRoot />
    </ErrorBoundary>,
    document.getElementById('root')!,
  ),
);
