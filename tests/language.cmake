# Included by CTest before it runs any test (TEST_INCLUDE_FILES): every test
# runs in English, the program's own texts as well as the system's (strerror),
# whatever the locale of the user who runs the suite. A test about another
# language, or another locale, chooses it itself.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{LANG} C.UTF-8)
unset(ENV{LANGUAGE})
unset(ENV{LC_MESSAGES})
