# The HTTP client's time-outs and size limit against a scripted server, and a pull through a
# slowly streamed answer of the stand-in.
if(TARGET liftora_devserver_process)
  liftora_add_unit_test(tst_http_client liftora_devserver_process)
endif()
