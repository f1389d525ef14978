import { render } from 'preact';
import { initSessionStore } from './core/session';
import './style/index.css';

function PipelineCheck() {
  return <p>Gearloom interface loaded.</p>;
}

// The remembered token comes from the shell's vault; the store must hold it before any view asks.
initSessionStore().then(() => render(<PipelineCheck />, document.getElementById('root')!));
