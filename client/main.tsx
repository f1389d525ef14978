import { render } from 'preact';
import './style/index.css';

function PipelineCheck() {
  return <p>Gearloom interface loaded.</p>;
}

render(<PipelineCheck />, document.getElementById('root')!);
