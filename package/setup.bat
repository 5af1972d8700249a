@echo off
rem Installs the package from this disk. The installer works on the files of
rem the directory it is started in and types its last commands at the prompt
rem of the current drive, so it runs from a copy of the disk on drive C:,
rem which is removed again once the installer has taken its files.
c:
md c:\setup
copy a:\*.* c:\setup
cd \setup
install
if exist c:\setup\setup.bat del c:\setup\setup.bat
rd c:\setup
