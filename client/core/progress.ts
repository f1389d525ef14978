// How far a transfer, up or down, has come.

/** Bytes moved so far, and the whole when known. */
export interface TransferProgress {
  done: number;
  total: number | null;
}

export type ProgressListener = (progress: TransferProgress) => void;
