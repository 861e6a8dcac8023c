// Compiled into every test program that uses the drawing layer. Fontconfig
// keeps its parsed configuration for the life of the process and does not
// free all of it at exit; that memory is not ours to release.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __lsan_default_suppressions ()
{
	return "leak:libfontconfig.so\n";
}
