import { defineConfig } from 'vite';

// Build-time settings come from the environment (CMake passes its cache values through).
const DEFAULT_SERVER_BASE = process.env.GEARLOOM_DEFAULT_SERVER_BASE ?? 'http://127.0.0.1:8000';
const FEEDBACK_ADDRESS = process.env.GEARLOOM_FEEDBACK_ADDRESS ?? 'feedback@gearloom.club';

export default defineConfig({
  root: 'client',
  base: './',
  publicDir: 'public',
  define: {
    __DEFAULT_SERVER_BASE__: JSON.stringify(DEFAULT_SERVER_BASE),
    __FEEDBACK_ADDRESS__: JSON.stringify(FEEDBACK_ADDRESS),
  },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    modulePreload: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  server: { port: 1420, strictPort: true },
  test: {
    root: '.',
    include: ['client/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    globals: true,
    setupFiles: ['client/test-setup.ts'],
  },
});
