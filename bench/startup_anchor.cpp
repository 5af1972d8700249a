// The start-up benchmark's anchor: a C++ program that links only the
// standard library and prints a prompt.
#include <iostream>

int main() { std::cout << "C:\\>" << std::endl; }
