# A game server of our own on 127.0.0.1: every question gets the recorded
# status reply. Usage: recorded-server.py REPLY PORT-FILE; the port it took
# is written to PORT-FILE.
import socket
import sys

reply = open(sys.argv[1], "rb").read()
server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
server.bind(("127.0.0.1", 0))
open(sys.argv[2], "w").write(str(server.getsockname()[1]))
while True:
    _, sender = server.recvfrom(2048)
    server.sendto(reply, sender)
