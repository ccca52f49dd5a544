# Writes a font's licence text: the Debian copyright file, then the full
# OFL text when the package carries one (gzipped), then EXTRA (a licence
# text the copyright file only refers to) when given.
file(READ ${DOC_DIR}/copyright text)
set(ofl ${DOC_DIR}/OFL.txt.gz)
if(EXISTS ${ofl})
  execute_process(COMMAND gzip -dc ${ofl} OUTPUT_VARIABLE ofl_text RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    string(APPEND text "\n\n${ofl_text}")
  endif()
endif()
if(EXTRA)
  file(READ ${EXTRA} extra_text)
  string(APPEND text "\n\n${extra_text}")
endif()
file(WRITE ${OUT} "${text}")
