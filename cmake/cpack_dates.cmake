# Run by CPack once it has installed a package's files into its staging
# folder (CPACK_PRE_BUILD_SCRIPTS): every file and folder gets the release's
# date as its time, as the archive formats record each file's time.
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d
                        @${CPACK_CHECKERS_SOURCE_DATE_EPOCH} {} +
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot set the file times in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
