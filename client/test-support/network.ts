/** Makes `navigator.onLine` report `online` until `restoreNetworkStatus` runs. */
export function setNetworkStatus(online: boolean): void {
  Object.defineProperty(navigator, 'onLine', { configurable: true, get: () => online });
}

export function restoreNetworkStatus(): void {
  delete (navigator as { onLine?: boolean }).onLine;
}

/** Reports a change of the network the way the platform does: the status, then the event. */
export function announceNetworkStatus(online: boolean): void {
  setNetworkStatus(online);
  window.dispatchEvent(new Event(online ? 'online' : 'offline'));
}
