# A speech server for Orca that writes each thing Orca says as a line of the file that
# PELORA_SPOKEN_FILE names, at once, in place of sound: the screen reader check waits for its words there,
# with no sound device and no speech daemon. Orca up to 46 asks a speech server by its camelCase names,
# later releases by snake_case ones: it answers to both.
import os

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "written"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    get_speech_server = getSpeechServer

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["written", "written"]

    get_info = getInfo

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            with open(os.environ["PELORA_SPOKEN_FILE"], "a", encoding="utf-8") as spoken:
                spoken.write(text.replace("\n", " ") + "\n")
