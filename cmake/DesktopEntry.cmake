# Run by cmake --install: writes the desktop entry for the prefix being
# installed to. Expects VB_DESKTOP_TEMPLATE, VB_DESKTOP_OUT, VB_BINDIR and
# VB_DATADIR (the last two relative to the prefix, or absolute).
foreach(dir VB_BINDIR VB_DATADIR)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()

# Exec is a command line: a path with a space or another reserved character
# goes in double quotes, inside which " ` $ and backslash take a backslash.
set(exec "${VB_BINDIR}/vellimor-bridge")
if(exec MATCHES "[] \t\n\"'><~|&;$*?#()`[\\]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
# Both keys are string values, in which every backslash is written twice.
string(REPLACE "\\" "\\\\" VB_DESKTOP_EXEC "${exec}")
string(REPLACE "\\" "\\\\" VB_DESKTOP_PATH "${VB_DATADIR}")
configure_file("${VB_DESKTOP_TEMPLATE}" "${VB_DESKTOP_OUT}" @ONLY)
