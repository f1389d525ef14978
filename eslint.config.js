// Lint for the interface, the club-server double and the end-to-end tests: the recommended rules
// of ESLint and typescript-eslint, the rules of hooks, and no unused code.
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// The interface's layers (README, "Layers"): core/ never reaches into views/, and only tests reach
// the test helpers.
const testFiles = [
  'client/**/*.test.{ts,tsx}',
  'client/test-setup.ts',
  'client/test-support/**',
  'client/**/testing/**',
];
const noViews = {
  group: ['**/views', '**/views/**'],
  message: 'core/ is the layer under the views: it must not import them.',
};
const noTestHelpers = {
  group: ['**/test-support/**', '**/testing/**', '**/test-setup'],
  message: 'Test helpers are for tests only.',
};
const restrictImports = (...patterns) => ({ 'no-restricted-imports': ['error', { patterns }] });

const noUnusedCode = {
  'no-unused-vars': 'off',
  '@typescript-eslint/no-unused-vars': [
    'error',
    { args: 'all', argsIgnorePattern: '^_', caughtErrors: 'none', ignoreRestSiblings: true },
  ],
  '@typescript-eslint/no-unused-expressions': 'error',
  'no-useless-return': 'error',
  'no-unreachable-loop': 'error',
  'no-constant-condition': 'error',
};

export default tseslint.config(
  {
    ignores: ['node_modules/', 'build/', 'build-*/', 'dist/', 'test-results/', 'shell/', 'bench/'],
  },
  {
    files: ['**/*.{js,ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    rules: noUnusedCode,
  },
  {
    files: ['client/**/*.{ts,tsx}'],
    languageOptions: { globals: globals.browser },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      // `useLoad` takes its dependencies the way `useEffect` does.
      'react-hooks/exhaustive-deps': ['error', { additionalHooks: '^useLoad$' }],
    },
  },
  {
    files: ['client/**/*.{ts,tsx}'],
    ignores: testFiles,
    rules: restrictImports(noTestHelpers),
  },
  {
    files: ['client/core/**/*.{ts,tsx}'],
    ignores: testFiles,
    rules: restrictImports(noViews, noTestHelpers),
  },
  {
    files: ['client/core/**/*.test.{ts,tsx}', 'client/core/testing/**'],
    rules: restrictImports(noViews),
  },
  {
    // Test suites install their fakes with `use…` helpers that are not hooks.
    files: ['client/**/*.test.{ts,tsx}', 'client/test-support/**', 'client/core/testing/**'],
    rules: { 'react-hooks/rules-of-hooks': 'off' },
  },
  {
    files: ['devserver/**/*.js', 'e2e/**/*.{js,ts}', 'scripts/**/*.js', '*.{js,ts}'],
    languageOptions: { globals: globals.node },
  },
  {
    // TypeScript finds undefined names in its own files; plain JavaScript needs the rule.
    files: ['**/*.js'],
    rules: { 'no-undef': 'error' },
  },
);
