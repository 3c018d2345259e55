#!/bin/sh
# Starts a program with standard input, output and error closed, as
# tests/no_handles.c does on Windows. Usage: no_handles.sh PROGRAM [ARGS...]
exec "$@" <&- >&- 2>&-
