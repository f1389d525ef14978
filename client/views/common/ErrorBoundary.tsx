import { Component, Fragment, type ComponentChildren } from 'preact';
import { ErrorBanner } from './ErrorBanner';

export const VIEW_FAILURE_TEXT = '页面出错了，请稍后重试';

interface BoundaryState {
  failed: boolean;
  attempt: number;
}

/**
 * Catches a failure while its views draw, so the member sees the red bar with "重试" instead of a
 * blank body; "重试" draws the views anew from their start.
 */
export class ErrorBoundary extends Component<{ children: ComponentChildren }, BoundaryState> {
  state: BoundaryState = { failed: false, attempt: 0 };

  static getDerivedStateFromError(): Partial<BoundaryState> {
    return { failed: true };
  }

  retry = () => {
    this.setState(({ attempt }) => ({ failed: false, attempt: attempt + 1 }));
  };

  render() {
    if (this.state.failed) {
      return <ErrorBanner icon="⚠" text={VIEW_FAILURE_TEXT} onRetry={this.retry} />;
    }
    return <Fragment key={this.state.attempt}>{this.props.children}</Fragment>;
  }
}
