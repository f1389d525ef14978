// Types of controls-client.js for the TypeScript tests that use it.

/** The next `count` (default 1) requests matching `path` ("…*" matches a prefix) and `method`. */
export interface Fault {
  path: string;
  method?: string;
  count?: number;
  /** Answer with this status (and `body`, typed `contentType`) instead of the normal answer. */
  status?: number;
  body?: unknown;
  contentType?: string;
  delayMs?: number;
  /** Send the answer's body one byte per this many milliseconds. */
  dripMs?: number;
  /** Drop the connection without an answer. */
  drop?: boolean;
  /** Send the answer's head with its full length, then this many bytes of its body, then break. */
  cutAfter?: number;
  /** A binary body, base64-encoded, in place of `body`. */
  bodyBase64?: string;
  /** Repeat the body without end for as long as the client reads. */
  endless?: boolean;
  /** Answer before reading the request's body, then close the connection under the rest. */
  early?: boolean;
}

/** One request as the journal recorded it. */
export interface JournalEntry {
  method: string;
  url: string;
  headers: Record<string, string | undefined>;
  status: number;
  at: string;
  body: {
    size: number;
    text: string | null;
    parts:
      | {
          name: string;
          filename: string | null;
          contentType?: string;
          size: number;
          value: string | null;
        }[]
      | null;
  };
}

export interface TestSession {
  token: string;
  user: {
    id: number;
    username: string;
    student_id?: string | null;
    is_admin: boolean;
    is_counselor: boolean;
  };
}

export interface TestControls {
  /** Back to the demo data, with no faults and an empty journal. */
  reset(): Promise<void>;
  injectFault(fault: Fault): Promise<unknown>;
  clearFaults(): Promise<void>;
  /** A signed-in session of the user, without a password check. */
  sessionFor(username: string): Promise<TestSession>;
  /** The journal, oldest first; only requests to `path` (query left out) when given. */
  requests(path?: string): Promise<JournalEntry[]>;
  clearRequests(): Promise<void>;
}

export function testControls(baseUrl: string): TestControls;
