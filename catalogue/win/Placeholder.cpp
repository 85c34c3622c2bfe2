// Win32 catalogue code comes here.
