# Usage: cmake -DTIDEPOP=path -DWORK=dir -P share_links_check.cmake
set(DATA ${WORK}/player)
set(OTHER ${WORK}/other)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${DATA} ${OTHER})

include(${CMAKE_CURRENT_LIST_DIR}/run_tidepop.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/folder_snapshot.cmake)

# No game played to its end yet: nothing to share, and why.
expect_refused("--share-link: no game has been played to its end" --share-link --data-dir ${DATA})

# Another player's finished game, and the viewer's own saves with a history of their own.
expect_ok(--bot --games 1 --seed 9 --bot-skill 0.5 --data-dir ${OTHER} --write-data-dir)
expect_ok(--share-link --data-dir ${OTHER} --site https://example.org/tidepop/)
string(STRIP "${out}" link)
if(NOT link MATCHES "^https://example.org/tidepop/#g1\\.[A-Za-z0-9_-]+$")
  message(FATAL_ERROR "--share-link printed no link:\n${out}")
endif()
expect_ok(--bot --games 2 --seed 3 --data-dir ${DATA} --write-data-dir)
folder_snapshot(before ${DATA})

# The link plays back to its verdict, on scratch saves.
expect_ok(--headless --replay-link ${link} --data-dir ${DATA})
if(NOT out MATCHES "replay start fireball level 1, [0-9]+ fireballs?, [0-9]+ anchors?, double score (on|off)\nreplay score [0-9]+\nreplay hash [0-9a-f]+\nreplay verified\n")
  message(FATAL_ERROR "the shared game did not replay verified:\n${out}")
endif()
# Its payload alone, as the page hands it over.
string(REGEX REPLACE ".*#" "" fragment "${link}")
# The game alone, as a build without a site links it, replays as it is.
expect_ok(--headless --replay-link "#${fragment}" --data-dir ${DATA})
if(NOT out MATCHES "replay verified\n")
  message(FATAL_ERROR "the game alone (#${fragment}) did not replay verified:\n${out}")
endif()

# Damaged, foreign and over-long links are refused with their reason.
string(LENGTH "${link}" n)
math(EXPR half "${n} / 2")
string(SUBSTRING "${link}" 0 ${half} cut)
string(REPEAT "A" 70000 long)
expect_refused("--replay-link: damaged" --headless --replay-link ${cut} --data-dir ${DATA})
expect_refused("--replay-link: this link was made by another version of Tidepop"
               --headless --replay-link "https://example.org/#g7.AAAA" --data-dir ${DATA})
expect_refused("--replay-link: too long" --headless --replay-link "https://example.org/#g1.${long}" --data-dir ${DATA})
file(WRITE ${WORK}/garbage.bin "not a game at all, only text")
expect_refused("--replay-payload: damaged" --headless --replay-payload ${WORK}/garbage.bin --data-dir ${DATA})
expect_refused("--replay-payload: cannot open" --headless --replay-payload ${WORK}/missing.bin --data-dir ${DATA})
# The viewer's window too (closed after a second of wall time), and a refusal shown in it.
expect_ok(--replay-link ${link} --seconds 1 --data-dir ${DATA})
expect_refused("--replay-link: damaged" --replay-link ${cut} --seconds 1 --data-dir ${DATA})

folder_snapshot(after ${DATA})
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a link changed the viewer's folder\nbefore:\n${before}after:\n${after}")
endif()
# And the link kept for the viewer's own last game is still theirs.
expect_ok(--share-link --data-dir ${DATA})
if("${out}" MATCHES "${fragment}")
  message(FATAL_ERROR "the viewer's last game became the shared one")
endif()

# A game started straight in the play scene verifies too: for a first-time player, and for one whose
# saves hold a history (the values the game starts from are the loaded ones, not the store's blanks).
file(MAKE_DIRECTORY ${WORK}/direct)
foreach(folder fresh history)
  if(folder STREQUAL "history")
    file(COPY ${DATA}/ DESTINATION ${WORK}/direct/${folder})
  endif()
  expect_ok(--headless --scene 1 --bot --games 1 --seed 5 --data-dir ${WORK}/direct/${folder} --write-data-dir)
  expect_ok(--share-link --data-dir ${WORK}/direct/${folder})
  string(STRIP "${out}" direct)
  expect_ok(--headless --replay-link ${direct})
  if(NOT out MATCHES "replay verified\n$")
    message(FATAL_ERROR "a game started in the play scene (${folder} saves) did not replay verified:\n${out}")
  endif()
endforeach()
