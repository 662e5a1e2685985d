# Publishes the Jargon File for the random input on published books, as bench/run.py
# does: bench/prepare_text.py splits Debian's jargon-text into chapter files, and
# lumeno-publish --replace makes the book of them.
# cmake -DPYTHON=... -DPREPARE=... -DPUBLISH=... -DVIEWER=... -DTEXT_DIR=... -DBOOK=... -P
execute_process(COMMAND ${PYTHON} ${PREPARE} ${TEXT_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB chapters ${TEXT_DIR}/*.txt)
list(SORT chapters)
execute_process(
  COMMAND ${PUBLISH} --replace --viewer ${VIEWER}
          --title "The Jargon File, version 4.4.7"
          --copyright "Public domain; edited by Eric S. Raymond" --id JARG
          -o ${BOOK} ${chapters}
  # Its warnings (the characters shown as "?") are expected here.
  OUTPUT_QUIET ERROR_VARIABLE warnings COMMAND_ERROR_IS_FATAL ANY)
