# cmake -D SOURCES=a.cpp|b.cpp -D FUNCTION=name -D OUTPUT=file -P RegisteredClasses.cmake
# Writes OUTPUT, a unit whose FUNCTION() registers each class that a line REGISTER_CLASS(TName) of SOURCES
# names, in the order of the sources and their lines. The file is rewritten only when it changes.
string(REPLACE "|" ";" sources "${SOURCES}")
set(declarations "")
set(calls "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^REGISTER_CLASS\\([A-Za-z_][A-Za-z0-9_]*\\)")
  foreach(line ${lines})
    string(REGEX REPLACE "^REGISTER_CLASS\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${line}")
    string(APPEND declarations "void registerClass_${class}();\n")
    string(APPEND calls "    registerClass_${class}();\n")
  endforeach()
endforeach()
file(WRITE ${OUTPUT}.new
  "// Made by cmake/RegisteredClasses.cmake from the REGISTER_CLASS lines of the sources.\n"
  "${declarations}\nvoid ${FUNCTION}()\n{\n${calls}}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
