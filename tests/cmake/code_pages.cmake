# The code-page tests again with Wine started in other locales, whose ANSI
# code pages Wine takes on: Cyrillic 1251 and Japanese 932 (two bytes a
# letter). The default run of the same tests covers 1252. Wine reads the
# locale from the environment of each program it starts, so one prefix
# serves all three; scripts/setup.sh generates the two locales, and a run
# whose locale is missing fails (RunsUnderTheIntendedCodePage) rather than
# testing 1252 again.
if(WIN32)
  foreach(run "1251;ru_RU.UTF-8" "932;ja_JP.UTF-8")
    list(GET run 0 code_page)
    list(GET run 1 locale)
    add_test(NAME CodePage${code_page}UnderWine
             COMMAND quillmere_host_tests --gtest_filter=CodePageTest.*
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(CodePage${code_page}UnderWine PROPERTIES
      ENVIRONMENT "LC_ALL=${locale};QUILLMERE_EXPECTED_ACP=${code_page}"
      RUN_SERIAL TRUE)
  endforeach()
endif()
