# folder_snapshot(VAR FOLDER): every file of FOLDER with its bytes, as one text (to compare a folder
# before and after a run, byte for byte).
function(folder_snapshot var folder)
  file(GLOB names RELATIVE ${folder} ${folder}/*)
  list(SORT names)
  set(all "")
  foreach(n ${names})
    file(READ ${folder}/${n} bytes HEX)
    string(APPEND all "${n}=${bytes}\n")
  endforeach()
  set(${var} "${all}" PARENT_SCOPE)
endfunction()
