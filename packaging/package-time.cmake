# Read by cpack before it packs. Without SOURCE_DATE_EPOCH, the package's files and archives bear the time
# of the changelog's newest entry, as in a Debian package build, so that two builds of the same sources
# are the same bytes.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_PELORA_CHANGELOG}" -S Timestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
