# Builds the interface into DIST_DIR: `npm ci` when node_modules is missing or older than the lock
# file, then `vite build` with the build-time settings and the output folder in its environment.
# Usage: cmake -DSOURCE_DIR=<repo> -DDEFAULT_SERVER_BASE=<url> -DFEEDBACK_ADDRESS=<mail>
#              -DDIST_DIR=<folder> -DSTAMP=<file> -P build_interface.cmake
find_program(NPM npm REQUIRED)
find_program(NPX npx REQUIRED)

set(lock "${SOURCE_DIR}/package-lock.json")
set(installed "${SOURCE_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${installed}" OR "${lock}" IS_NEWER_THAN "${installed}")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
                  WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
endif()

set(ENV{GEARLOOM_DEFAULT_SERVER_BASE} "${DEFAULT_SERVER_BASE}")
set(ENV{GEARLOOM_FEEDBACK_ADDRESS} "${FEEDBACK_ADDRESS}")
set(ENV{GEARLOOM_DIST_DIR} "${DIST_DIR}")
execute_process(COMMAND "${NPX}" vite build --logLevel warn
                WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
file(TOUCH "${STAMP}")
