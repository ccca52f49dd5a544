# Plants faults in small trees and expects check_includes.cmake to name each.
#   cmake -DCHECK=<check_includes.cmake> -DWORK=<scratch folder> -P selftest.cmake

cmake_policy(VERSION 3.25)

# case name | layers (folder:dependency,... separated by spaces) | file to plant | its text | expected result (ok or a message)
set(cases
  "clean|base: low:base top:low,base|top/t.cpp|#include \"low/a.h\"\n#include \"base/b.h\"\n|ok"
  "upward include|base: low:base top:low,base|low/x.cpp|#include \"top/t.h\"\n|low may not include top"
  "sideways include|base: low:base side:base top:low,side,base|low/x.h|#include \"side/s.h\"\n|low may not include side"
  "upward include spelled relative|base: low:base top:low,base|low/x.cpp|#include \"../top/t.h\"\n|low may not include top"
  "include in a subfolder|base: low:base top:low,base|base/deep/x.cpp|  #  include \"low/a.h\"\n|base may not include low"
  "listed but not included|base: low:base top:low,base extra:base,low|extra/e.cpp|#include \"base/b.h\"\n|extra lists low but includes nothing of it"
  "cycle|base:low low:base top:low,base|top/t.cpp|#include \"low/a.h\"\n#include \"base/b.h\"\n|cycle through: base low"
  "platform header|platform: low:platform|low/x.cpp|#include \"platform/draw.h\"\n|ok"
  "backend internals|platform: low:platform|low/x.cpp|#include \"platform/draw.h\"\n#include \"platform/headless/headless.h\"\n|low may not include platform internals"
  "backend internals spelled relative|platform: low:platform|low/x.h|#include \"../platform/sdl/gl.h\"\n|low may not include platform internals"
  "unknown folder listed|base: low:base,nowhere top:low,base|top/t.cpp|#include \"low/a.h\"\n#include \"base/b.h\"\n|low lists nowhere, which is no layered folder"
)

set(failures 0)
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 layers)
  list(GET parts 2 planted)
  list(GET parts 3 text)
  list(GET parts 4 expected)
  string(REPLACE " " ";" layers "${layers}")
  math(EXPR n "${n} + 1")
  set(root ${WORK}/case${n})
  file(REMOVE_RECURSE ${root})
  # every folder includes what its layer allows, so only the planted file offends
  file(WRITE ${root}/base/b.h "#include <string>\n")
  file(WRITE ${root}/low/a.h "#include \"base/b.h\"\n#include <vector>\n")
  file(WRITE ${root}/top/t.h "#include \"low/a.h\"\n#include \"base/b.h\"\n")
  file(WRITE ${root}/side/s.h "#include \"base/b.h\"\n")
  file(WRITE ${root}/${planted} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} "-DLAYERS=${layers}" -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "ok")
    if(NOT rc EQUAL 0)
      message("FAIL ${label}: a clean tree was refused:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${err}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message("FAIL ${label}: expected a refusal naming \"${expected}\", got rc ${rc}:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${n} cases failed")
endif()
message("${n} cases behave")
