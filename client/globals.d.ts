declare const __DEFAULT_SERVER_BASE__: string;
declare const __FEEDBACK_ADDRESS__: string;
