# The layer check run on a made-up tree that breaks each rule once: it must fail and name every break.
# Usage: cmake -DCHECK=layers_check.cmake -DFIXTURE=dir -P layers_selftest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(code EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with breaks:\n${all}")
endif()
set(expected
  "engine/core/Low.hpp includes \"engine/ui/High.hpp\": engine/ui is above engine/core"
  "engine/ui/High.hpp includes \"game/core/G.hpp\": engine/ never includes game/"
  "engine/stray/ has no place in the order"
  "game/core/G.hpp includes \"../scenes/S.hpp\": game/scenes is above game/core"
  "game/scenes/S.hpp includes \"tools/T.hpp\": game/ never includes tools/"
  "tools/T.hpp includes \"app/A.hpp\": tools/ never includes app/"
  "6 break\\(s\\)")
foreach(line ${expected})
  if(NOT all MATCHES "${line}")
    message(FATAL_ERROR "the check did not report: ${line}\nit said:\n${all}")
  endif()
endforeach()
foreach(fine "Sibling.hpp" "box2d" "game/core/G.hpp includes \"engine" "S.hpp includes \"game/core")
  if(all MATCHES "${fine}")
    message(FATAL_ERROR "the check reported an allowed include (${fine}):\n${all}")
  endif()
endforeach()
