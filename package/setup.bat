@echo off
rem Installs the package from this disk. The installer works on the files of
rem the directory it is started in and types its last commands at the prompt
rem of the current drive, so it runs from a copy of the disk on drive C:.
c:
md c:\setup
copy a:\*.* c:\setup
cd \setup
install
