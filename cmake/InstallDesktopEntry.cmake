# Run by `cmake --install` and by cpack: installs the desktop entry with Exec= naming the program
# by the absolute path it is installed at. Only the install knows that path (`--prefix` may move
# it), and KWin gives its privileged protocols to a program only through an entry whose Exec=
# names its real path. Set by the install rule: entry_template, scratch_dir, bin_dir, data_dir.

# `argument` as one argument of Exec=, in the desktop entry's own escapes: quoted when it holds a
# reserved character, a literal % doubled, then the string escapes every value goes through.
function(desktop_exec_argument argument out)
  if(argument MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "%" "%%" argument "${argument}")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\n" "\\n" argument "${argument}")
  string(REPLACE "\t" "\\t" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

if(IS_ABSOLUTE "${bin_dir}")
  set(program "${bin_dir}/norvelle")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${bin_dir}/norvelle")
endif()
desktop_exec_argument("${program}" exec)
# A folder of its own for each prefix, so that installs into several prefixes may run at once.
string(SHA1 prefix_id "${program}")
set(entry "${scratch_dir}/${prefix_id}/app.norvelle.Norvelle.desktop")
configure_file("${entry_template}" "${entry}" @ONLY)
if(IS_ABSOLUTE "${data_dir}")
  set(destination "${data_dir}/applications")
else()
  set(destination "${CMAKE_INSTALL_PREFIX}/${data_dir}/applications")
endif()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${entry}")
