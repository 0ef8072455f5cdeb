# Usage: cmake -DTIDEPOP=path -DWORK=dir -P daily_challenge_check.cmake
set(DATA ${WORK}/player)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${DATA})

include(${CMAKE_CURRENT_LIST_DIR}/run_tidepop.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/folder_snapshot.cmake)

# Dates with no daily game, each with its reason.
expect_refused("--daily: expected a date as YYYY-MM-DD" --daily 2027-1-4)
expect_refused("--daily: expected a date as YYYY-MM-DD" --daily "2027-01-04 ")
expect_refused("--daily: expected a date as YYYY-MM-DD" --daily +027-01-04)
expect_refused("--daily: expected a date as YYYY-MM-DD" --daily -027-01-04)
expect_refused("--daily: expected a date as YYYY-MM-DD" --daily 2027-0x-04)
expect_refused("--daily needs a date" --daily)
expect_refused("--daily: 2027-02-29 is not a day of the calendar" --daily 2027-02-29)
expect_refused("--daily: 2027-13-01 is not a day of the calendar" --daily 2027-13-01)
expect_refused("--daily: 2026-12-31 is before the first daily game" --daily 2026-12-31)
expect_refused("--daily: 2126-12-08 is past the last daily game" --daily 2126-12-08)
expect_refused("go one at a time" --daily 2027-01-04 --challenge-link "#g1.AAAA")
expect_refused("do not go with --replay" --daily 2027-01-04 --replay-link "#g1.AAAA")

# The player's saves, with a history; no tool run below may change them.
expect_ok(--bot --games 1 --seed 3 --data-dir ${DATA} --write-data-dir)
folder_snapshot(before ${DATA})

# A daily game by the autoplayer: its day, its seed, its score and link.
expect_ok(--headless --bot --bot-skill 0.5 --seed 8 --daily 2027-01-04 --data-dir ${DATA})
if(NOT out MATCHES "^daily day 4 seed 9c539c77ff706251\n.*daily score [0-9]+\ndaily link [^\n]*#g1\\.[A-Za-z0-9_-]+\n$")
  message(FATAL_ERROR "--daily printed no day, score or link:\n${out}")
endif()
string(REGEX MATCH "daily link ([^\n]*)" _ "${out}")
set(daily ${CMAKE_MATCH_1})
string(REGEX MATCH "daily score ([0-9]+)" _ "${out}")
set(dailyScore ${CMAKE_MATCH_1})

# Its challenge: the friend's game verified, the answer played, verified, and its link.
expect_ok(--headless --bot --seed 9 --challenge-link ${daily} --data-dir ${DATA})
if(NOT out MATCHES "^challenge friend score ${dailyScore}\nchallenge friend verified\n.*challenge own score [0-9]+\nchallenge own verified\nchallenge answer [^\n]*#g1\\.[A-Za-z0-9_-]+\n$")
  message(FATAL_ERROR "the challenge did not print both results verified and the answer's link:\n${out}")
endif()
string(REGEX MATCH "challenge answer ([^\n]*)" _ "${out}")
set(answer ${CMAKE_MATCH_1})
string(REGEX MATCH "challenge own score ([0-9]+)" _ "${out}")
set(answerScore ${CMAKE_MATCH_1})
# The answer is a challenge in turn; as a payload file, the page's way in.
string(REGEX REPLACE ".*#g1\\." "" fragment "${answer}")
expect_ok(--headless --replay-link ${answer} --data-dir ${DATA})
if(NOT out MATCHES "replay start fireball level 1, 0 fireballs, 0 anchors, double score off\n.*replay verified\n")
  message(FATAL_ERROR "the answer did not replay verified from the standard stock:\n${out}")
endif()
expect_ok(--headless --bot --seed 10 --challenge-link ${answer} --data-dir ${DATA})
if(NOT out MATCHES "^challenge friend score ${answerScore}\nchallenge friend verified\n")
  message(FATAL_ERROR "the answer's own challenge did not verify:\n${out}")
endif()

# Links that cannot be challenged, each with its reason.
expect_ok(--share-link --data-dir ${DATA})
string(STRIP "${out}" ordinary)
expect_refused("--challenge-link: an ordinary game's link" --headless --bot --challenge-link ${ordinary} --data-dir ${DATA})
string(LENGTH "${daily}" n)
math(EXPR half "${n} / 2")
string(SUBSTRING "${daily}" 0 ${half} cut)
expect_refused("--challenge-link: damaged" --headless --bot --challenge-link ${cut} --data-dir ${DATA})
file(WRITE ${WORK}/garbage.bin "not a game at all, only text")
expect_refused("--challenge-payload: damaged" --headless --bot --challenge-payload ${WORK}/garbage.bin --data-dir ${DATA})
expect_refused("--challenge-payload: cannot open" --headless --bot --challenge-payload ${WORK}/missing.bin --data-dir ${DATA})

folder_snapshot(after ${DATA})
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a daily or challenge tool run changed the player's folder\nbefore:\n${before}after:\n${after}")
endif()
